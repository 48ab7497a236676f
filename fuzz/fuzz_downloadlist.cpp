// Download lists: any bytes read as a list file are checked without fault;
// every line the check takes is exactly the line the tool would write for
// its letter, block number and data.
#include "common/textfile.h"
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/downloadlist.h"
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace koriva;
    using namespace koriva::boot;
    const QStringList lines = SplitTextLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    bool allParse = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto parts = ParseBlockLine(lines.at(i));
        if (!parts) {
            allParse = false;
            continue;
        }
        if (parts->data.size() > 128 || BlockLine(parts->letter, parts->blockNumber, parts->data) != lines.at(i))
            std::abort();
    }
    const QString problem = CheckDownloadList(lines);
    if (problem.isEmpty()) {
        if (!allParse || lines.size() > kMaxBlocks)
            std::abort();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (ParseBlockLine(lines.at(i))->blockNumber != i + 1)
                std::abort();
    } else if (!problem.contains(QLatin1String("download list"))) {
        std::abort();
    }
    return 0;
}
