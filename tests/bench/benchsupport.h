#pragma once

// What the benchmarks share: an offscreen 1920 x 1080 screen, a program folder
// of their own with the shipped design folder, and designs of many tiles.

#include "app/application.h"
#include "designfiles/designcodec.h"
#include "warehouse/materialtable.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>
#include <sys/resource.h>

namespace benchsupport {

// A figure taken from a window that never came up would measure nothing.
inline void waitExposed(QWidget *window, int timeoutMs = 5000)
{
    if (!QTest::qWaitForWindowExposed(window, timeoutMs))
        qFatal("a window of the benchmark was never exposed");
}

inline void useOffscreenScreen()
{
    qputenv(
        "QT_QPA_PLATFORM", "offscreen:configfile=" TELVORA_SOURCE_DIR "/tests/gui/offscreen-1920x1080.json");
}

// The shipped design folder copied into a temporary program folder, which is
// also the current directory (the material paths are relative to it).
class ProgramFolder
{
public:
    ProgramFolder()
    {
        const QString design = m_dir.path() + QStringLiteral("/source");
        QDir().mkpath(design);
        QDirIterator it(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile::copy(it.filePath(), design + QLatin1Char('/') + it.fileName());
        }
        App::setProgramFolder(m_dir.path());
        QDir::setCurrent(m_dir.path());
    }
    QString designFolder() const { return m_dir.path() + QStringLiteral("/source"); }

private:
    QTemporaryDir m_dir;
};

// n tiles of the shipped materials spread over a 1920 x 1080 window, and a
// history of 1000 entries.
inline designcodec::Design spreadDesign(int n)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> x(0, 1900 * 15);
    std::uniform_int_distribution<int> y(0, 1040 * 15);
    std::uniform_int_distribution<int> index(1, n);
    designcodec::Design design;
    for (int i = 0; i < n; ++i) {
        const Material &material = materialTable[size_t(i) % materialTable.size()];
        design.tiles.append(
            {float(x(random) / 15 * 15), float(y(random) / 15 * 15), QString::fromUtf16(material.path)});
    }
    for (int k = 0; k < 1000; ++k)
        design.history.append(qint16(index(random)));
    design.note = QStringLiteral("Фасад");
    return design;
}

inline QByteArray bytesOf(const designcodec::Design &design)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    designcodec::writeDesign(&buffer, design, &error);
    return buffer.data();
}

inline double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Bytes of the heap in use: what stays allocated, unlike the resident size,
// which keeps whatever the allocator once took.
inline double heapBytesInUse()
{
    return double(mallinfo2().uordblks);
}

} // namespace benchsupport

#define TELVORA_BENCHMARK_MAIN()                                                                             \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        benchsupport::useOffscreenScreen();                                                                  \
        QApplication app(argc, argv);                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
