// Conversion of a 1 MiB firmware image (objcopy's Intel-HEX, 16-byte
// records) into a download list, beside objcopy converting the same file
// into a binary image.
//  - BM_ObjcopyIhexToBinary: `objcopy -I ihex -O binary` on the file, run as a
//    process (the anchor).
//  - BM_ConvertImage: the conversion of the image's lines, as List1 holds
//    them, into download lines (what "Fmt_W_data" computes).
//  - BM_ReadAndConvertFile: the same from the file: reading it whole into
//    lines ("Open file1") and converting them.
//  - BM_WindowConvert: "Fmt_W_data" clicked in the shown window with the image
//    in List1, until List2 holds the lines and the window has painted.
// The ratios to objcopy are printed at the end (goal for the conversion: at
// most 1.0).
#include "common/textfile.h"
#include "fwupdate/frmmain.h"
#include "medianreporter.h"
#include "platform/dialogs.h"
#include "protocol/bootloader/intelhex.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

using namespace koriva;

constexpr int kImageBytes = 1 << 20;

struct ImageFile {
    QTemporaryDir dir;
    QString objcopy;
    QString hex;
    QString error;
    int hexLines = 0;
};

ImageFile& Image()
{
    static ImageFile image = [] {
        ImageFile f;
        f.objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
        if (f.objcopy.isEmpty()) {
            f.error = QStringLiteral("objcopy is not on PATH");
            return f;
        }
        QByteArray binary(kImageBytes, '\0');
        std::mt19937 rng(12345);
        for (char& b : binary)
            b = char(rng() & 0xFF);
        const QString bin = f.dir.filePath(QStringLiteral("image.bin"));
        f.hex = f.dir.filePath(QStringLiteral("image.hex"));
        QFile out(bin);
        if (!out.open(QIODevice::WriteOnly) || out.write(binary) != binary.size()) {
            f.error = QStringLiteral("cannot write the binary");
            return f;
        }
        out.close();
        QProcess p;
        p.start(f.objcopy, {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), QStringLiteral("ihex"),
                            QStringLiteral("--change-addresses=0x08000000"), bin, f.hex});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            f.error = QStringLiteral("objcopy could not write the image");
        if (const auto lines = ReadTextLinesFile(f.hex))
            f.hexLines = int(lines->size());
        return f;
    }();
    return image;
}

void BM_ObjcopyIhexToBinary(benchmark::State& state)
{
    ImageFile& image = Image();
    if (!image.error.isEmpty()) {
        state.SkipWithError(image.error.toStdString().c_str());
        return;
    }
    const QString out = image.dir.filePath(QStringLiteral("out.bin"));
    for (auto _ : state) {
        QProcess p;
        p.start(image.objcopy, {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"), image.hex, out});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("objcopy failed");
            return;
        }
    }
    state.counters["hex_lines"] = image.hexLines;
}
BENCHMARK(BM_ObjcopyIhexToBinary)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Converts the image's lines (read once, or every time from the file).
void ConvertLoop(benchmark::State& state, bool readEachTime)
{
    ImageFile& image = Image();
    if (!image.error.isEmpty()) {
        state.SkipWithError(image.error.toStdString().c_str());
        return;
    }
    const QStringList once = *ReadTextLinesFile(image.hex);
    qsizetype out = 0;
    for (auto _ : state) {
        const std::optional<QStringList> read = readEachTime ? ReadTextLinesFile(image.hex) : std::nullopt;
        const boot::ListConversion c = ConvertImage(readEachTime ? read.value_or(QStringList()) : once, boot::ListFormat::W);
        if (!c.ok()) {
            state.SkipWithError(c.error.toStdString().c_str());
            return;
        }
        out = c.lines.size();
        benchmark::DoNotOptimize(c.lines.constData());
    }
    state.counters["list_lines"] = double(out);
}

void BM_ConvertImage(benchmark::State& state)
{
    ConvertLoop(state, false);
}
BENCHMARK(BM_ConvertImage)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ReadAndConvertFile(benchmark::State& state)
{
    ConvertLoop(state, true);
}
BENCHMARK(BM_ReadAndConvertFile)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_WindowConvert(benchmark::State& state)
{
    ImageFile& image = Image();
    if (!image.error.isEmpty()) {
        state.SkipWithError(image.error.toStdString().c_str());
        return;
    }
    fwupdate::FrmMain f(std::make_shared<RecordingDialogs>());
    f.show();
    f.List1->addItems(*ReadTextLinesFile(image.hex));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        f.Command14->click();
        QCoreApplication::processEvents();   // the lists and the window repaint
        if (f.List2->count() == 0) {
            state.SkipWithError("no download list");
            return;
        }
    }
    state.counters["list_lines"] = f.List2->count();
}
BENCHMARK(BM_WindowConvert)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return koriva::bench::RunWithMedians(argc, argv, [](const koriva::bench::MedianReporter& reporter) {
        const double objcopy = reporter.median("BM_ObjcopyIhexToBinary");
        const double convert = reporter.median("BM_ConvertImage");
        const double file = reporter.median("BM_ReadAndConvertFile");
        const double window = reporter.median("BM_WindowConvert");
        std::printf("\n1 MiB image (%d hex lines), medians: objcopy %.2f ms, conversion %.2f ms, "
                    "file read and conversion %.2f ms, window conversion %.2f ms\n",
                    Image().hexLines, objcopy, convert, file, window);
        if (objcopy > 0) {
            std::printf("conversion / objcopy = %.2f (goal <= 1.0)\n", convert / objcopy);
            std::printf("file read and conversion / objcopy = %.2f\n", file / objcopy);
            std::printf("window conversion / objcopy = %.2f\n", window / objcopy);
        }
    });
}
