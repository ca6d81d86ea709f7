// The load of large designs: the real Command4_Click with its yields and
// captions, beside the bare cost of reading the same file with the codec.
#include "benchsupport.h"

#include "app/forms.h"
#include "canvas/form1.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"

#include <QTest>

namespace {

// The QFile goes out of scope on return, which closes it, so the bytes are on disk before a caller
// reads them. spreadDesign seeds its generator with a constant, so the same tile count gives the
// same file in each run.
void writeDesignFile(const QString &path, int tiles)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(benchsupport::bytesOf(benchsupport::spreadDesign(tiles)));
}

void BM_LoadDesign(benchmark::State &state)
{
    const int tiles = int(state.range(0));
    // Comes before showMain, so the windows start with the temporary folder as both program folder
    // and current directory.
    benchsupport::ProgramFolder folder;
    writeDesignFile(folder.designFolder() + QStringLiteral("/big.txt"), tiles);
    // Answers a message box at once with Ok; a box waiting for a user would hang the run.
    App::setMessageHook([](const QString &, App::Buttons) { return App::Answer::Ok; });
    Forms::showMain();
    benchsupport::waitExposed(Forms::form1());
    FileListBox *list = Forms::form2()->file1();
    // The list must have read the folder after big.txt was written, since first() below needs a
    // match.
    list->refresh();
    list->findItems(QStringLiteral("big.txt"), Qt::MatchExactly).first()->setSelected(true);
    Form1 *form = Forms::form1();
    // Taken with the windows already up, so their own memory stays out of bytes_per_tile. Growth
    // of 3,276,700 bytes over 32767 tiles would show as 100. Whatever the loads leave allocated
    // counts too, which weighs most at 100 tiles.
    const double before = benchsupport::heapBytesInUse();
    for (auto _ : state) {
        form->Command4_Click();
        QCoreApplication::processEvents(); // the reveal's paint
    }
    // Checked after the timed loop, so it costs nothing there. It holds after many passes only if
    // each load replaces the tiles of the one before.
    if (form->store().tileCount() != tiles)
        state.SkipWithError("the design did not load");
    state.counters["tiles"] = tiles;
    state.counters["bytes_per_tile"] = (benchsupport::heapBytesInUse() - before) / tiles;
    // A high-water mark of the whole process: it never falls, so a small run after a large one
    // would still show the large one's peak.
    state.counters["peak_mb"] = benchsupport::peakMegabytes();
    // Unloaded while the folder and the message hook are still in place; the folder is removed
    // when this function returns.
    Forms::unloadAll();
    App::setMessageHook({});
}
// 32767 is the largest qint16, the type of a history entry, and spreadDesign draws entries from 1
// to the tile count.
BENCHMARK(BM_LoadDesign)->Arg(100)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// A note of one word without blanks, as long as the box must take: the note
// box lays it out as it loads.
void BM_LoadLongNote(benchmark::State &state)
{
    const qsizetype length = qsizetype(state.range(0));
    benchsupport::ProgramFolder folder;
    designcodec::Design design = benchsupport::spreadDesign(1);
    design.note = QString(length, QLatin1Char('w'));
    QFile file(folder.designFolder() + QStringLiteral("/note.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(benchsupport::bytesOf(design));
    // The file object lives on through the timed loop, so without this close part of the note
    // could still sit in its write buffer during the load.
    file.close();
    App::setMessageHook([](const QString &, App::Buttons) { return App::Answer::Ok; });
    Forms::showMain();
    benchsupport::waitExposed(Forms::form1());
    FileListBox *list = Forms::form2()->file1();
    list->refresh();
    list->findItems(QStringLiteral("note.txt"), Qt::MatchExactly).first()->setSelected(true);
    Form1 *form = Forms::form1();
    for (auto _ : state) {
        form->Command4_Click();
        QCoreApplication::processEvents(); // the note box's paint
    }
    if (form->text2()->note().size() != length)
        state.SkipWithError("the note did not load");
    state.counters["note_bytes"] = double(length);
    Forms::unloadAll();
    App::setMessageHook({});
}
BENCHMARK(BM_LoadLongNote)->Arg(200 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_ReadDesign(benchmark::State &state)
{
    const int tiles = int(state.range(0));
    benchsupport::ProgramFolder folder;
    const QString path = folder.designFolder() + QStringLiteral("/big.txt");
    writeDesignFile(path, tiles);
    // Opening the file and freeing the design are timed along with the parsing.
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        designcodec::Design design;
        QString error;
        designcodec::readDesign(&file, &design, &error);
        benchmark::DoNotOptimize(design.tiles.size());
    }
}
BENCHMARK(BM_ReadDesign)->Arg(100)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace

TELVORA_BENCHMARK_MAIN()
