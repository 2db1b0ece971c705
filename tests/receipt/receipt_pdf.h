#pragma once

// Reads a receipt PDF back with the poppler tools.

#include "receipt_stage.h"
#include "support/build_folders.h"
#include "support/temp_dir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace zorv::test {

// One word as pdftotext places it, in points from the top left of the page.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int line = 0; // running number of the text line it belongs to
};

struct ReadPdf {
    double pageWidth = 0;
    double pageHeight = 0;
    int pages = 0;
    QString layoutText; // pdftotext -layout
    QString fonts; // pdffonts
    std::vector<PdfWord> words;
};

inline std::vector<PdfWord> readWords(const QString& path)
{
    const QString xhtml = runTool("pdftotext", {"-bbox-layout", path, "-"});
    std::vector<PdfWord> words;
    static const QRegularExpression token(
        R"re(<line |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int line = -1;
    for (auto it = token.globalMatch(xhtml); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<line"))) {
            ++line;
            continue;
        }
        QString text = match.captured(5);
        text.replace("&apos;", "'").replace("&amp;", "&").replace("&quot;", "\"");
        words.push_back({text, match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble(), match.captured(4).toDouble(), line});
    }
    return words;
}

inline ReadPdf readPdfFile(const QString& path)
{
    ReadPdf read;
    const QString info = runTool("pdfinfo", {path});
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    read.pageWidth = size.captured(1).toDouble();
    read.pageHeight = size.captured(2).toDouble();
    read.pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    read.layoutText = runTool("pdftotext", {"-layout", path, "-"});
    read.fonts = runTool("pdffonts", {path});
    read.words = readWords(path);
    return read;
}

inline ReadPdf readPdf(const QByteArray& pdf)
{
    TempDir dir;
    const QString path = QString::fromStdString((dir / "receipt.pdf").string());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    return readPdfFile(path);
}

// Writes the document and a PNG of it (200 dpi) as <build>/gallery/<name>.{pdf,png}, for
// people to look at; returns the picture's path.
inline QString savePdfPicture(const QByteArray& pdf, const QString& name)
{
    const QString folder = QString::fromStdString((test::buildFolder() / "gallery").string());
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    runTool("pdftoppm",
        {"-r", "200", "-png", "-singlefile", file.fileName(), folder + QLatin1Char('/') + name});
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The text lines of the page, each with its words joined by one blank, empty lines dropped.
inline QStringList textLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) {
            lines << simple;
        }
    }
    return lines;
}

// The first word with this text, or null.
inline const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int from = 0)
{
    for (std::size_t i = static_cast<std::size_t>(from); i < words.size(); ++i) {
        if (words[i].text == text) {
            return &words[i];
        }
    }
    return nullptr;
}

} // namespace zorv::test
