// The element name under which a preset is written: its name made a valid XML name.
#pragma once

#include <QString>

namespace ov {

// Every blank becomes "_" (each separately: "My  Look" gives "My__Look"), and so does every other
// character that may not stand in an XML name; "_" is put in front when the first character may
// not begin one, and an empty name gives "_". A character counts as allowed when XML 1.0 allows
// it in names and Qt's XML reader accepts it; ":" is never kept (it would be read as a namespace
// prefix). Format 3 reads the name from "NAME", so files stay readable by every version.
QString presetElementName(const QString& name);

}  // namespace ov
