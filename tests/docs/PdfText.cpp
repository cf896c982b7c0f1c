/*
 * Runs outside programs and reads a PDF's text back page by page. run starts a program, waits up
 * to a minute and keeps its exit code and both outputs as UTF-8 text. pdfPageLines passes
 * pdftotext's layout output through run, splits it at form feeds and keeps each page's non-blank
 * lines that are not the footer.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

Tool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Tool result;
    // A program that never starts, runs past 60 seconds or crashes leaves exitCode at -1 with
    // empty outputs.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

std::vector<QStringList> pdfPageLines(const QString& pdf)
{
    const Tool text = run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (text.exitCode != 0)
        return {};
    // Drops any line that ends in "n / m", such as "… 4 / 12", even outside the footer.
    static const QRegularExpression footer(QStringLiteral("\\d+\\s*/\\s*\\d+\\s*$"));
    // Each page's text ends in a form feed.
    QStringList pages = text.out.split('\f');
    // The text after the final form feed belongs to no page.
    pages.removeLast();
    std::vector<QStringList> lines;
    for (const QString& page : pages) {
        QStringList kept;
        for (const QString& line : page.split('\n'))
            if (!line.trimmed().isEmpty() && !line.contains(footer))
                kept << line.simplified();
        lines.push_back(kept);
    }
    return lines;
}
