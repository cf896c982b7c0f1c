#!/usr/bin/env bash
# Refreshes the editor's Japanese translation source, editor/translations/ovbrevinor_ja.ts, from
# the tr() texts in editor/: new texts come in unfinished, texts gone from the sources leave. Then
# translate every unfinished entry (Qt Linguist, or by hand in the file); the build compiles the
# file into ":/translations/ovbrevinor_ja.qm", and the editor's tests fail while an entry is left
# untranslated or a text of the sources is missing from the file (editor_translation_source_tests
# runs lupdate with these options into a copy of it).
# Texts that stay English in every locale ("Downloading updates", which the Japanese edition never
# shows, and "Error Code: %1", which the knowledge-base search and the support read as it is) are
# written outside tr() and so never appear here.
# Needs Qt 6's lupdate (Debian package qt6-l10n-tools, installed by scripts/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bins=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)
lupdate=${LUPDATE:-$bins/lupdate}
"$lupdate" -no-obsolete -locations none -no-ui-lines -target-language ja_JP \
  "$root/editor" -ts "$root/editor/translations/ovbrevinor_ja.ts"
