// The user's guide as an A4 PDF: the Markdown text laid out (GuideLayout.h) and drawn page by
// page, with the title and the page number in each page's footer, and the fonts embedded.
#pragma once

#include "GuideLayout.h"

namespace ov::guide {

struct GuidePdf {
    int pages = 0;
    QStringList pictures;  // the names of the pictures it shows
};

// Writes the PDF to output. An empty title takes the text's first heading. Throws GuideError.
GuidePdf writeGuidePdf(const QString& output, const QString& markdown, const GuideFonts& fonts,
                       const QString& imageFolder, const QString& title = QString());

}  // namespace ov::guide
