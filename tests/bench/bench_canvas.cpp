// The canvas with many tiles: a pointer move during a drag, a full paint, the
// drop at the end of a drag, and the two steps of start-up.
#include "benchsupport.h"

#include "app/forms.h"
#include "canvas/form1.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "intro/form4.h"
#include "movie/shockwaveflash.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

namespace {

// The main window with n tiles of the shipped materials, loaded from a design.
class Canvas
{
public:
    explicit Canvas(int tiles)
    {
        QFile file(m_folder.designFolder() + QStringLiteral("/big.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(benchsupport::bytesOf(benchsupport::spreadDesign(tiles)));
        file.close();
        App::setMessageHook([](const QString &, App::Buttons) { return App::Answer::Ok; });
        m_before = benchsupport::heapBytesInUse();
        Forms::showMain();
        benchsupport::waitExposed(form());
        FileListBox *list = Forms::form2()->file1();
        list->refresh();
        list->findItems(QStringLiteral("big.txt"), Qt::MatchExactly).first()->setSelected(true);
        form()->Command4_Click();
        Forms::form2()->hide(); // keep the whole canvas in view
        QCoreApplication::processEvents();
    }
    ~Canvas()
    {
        Forms::unloadAll();
        App::setMessageHook({});
    }
    Form1 *form() { return Forms::form1(); }
    // The main window and the Files window are counted in, the pictures of the
    // nineteen materials once each.
    double bytesUsed() const { return benchsupport::heapBytesInUse() - m_before; }

private:
    benchsupport::ProgramFolder m_folder;
    double m_before = 0;
};

QWindow *window(Form1 *form)
{
    return form->windowHandle();
}

void BM_DragMove(benchmark::State &state)
{
    Canvas canvas(int(state.range(0)));
    Form1 *form = canvas.form();
    // Seize the front-most tile in the middle of it and wander.
    const QPoint start = form->canvas()->elementRect(form->store().stack().back()).center();
    if (form->canvas()->itemAt(start) < 0)
        state.SkipWithError("no tile to seize");
    QTest::mouseMove(window(form), start);
    QTest::mousePress(window(form), Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint((step % 200) - 100, (step / 200 % 100) - 50);
        ++step;
        QTest::mouseMove(window(form), at);
        QCoreApplication::processEvents(); // the outline moves and the window paints
    }
    QTest::mouseRelease(window(form), Qt::LeftButton, {}, start);
    state.counters["tiles"] = double(state.range(0));
}
BENCHMARK(BM_DragMove)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_PaintCanvas(benchmark::State &state)
{
    Canvas canvas(int(state.range(0)));
    Form1 *form = canvas.form();
    if (!form->isVisible() || !form->canvas()->isVisible())
        state.SkipWithError("the main window is not shown");
    for (auto _ : state) {
        // All of it drawn again from the store, not only put on screen.
        form->canvas()->invalidateAll();
        form->canvas()->repaint();
    }
    state.counters["tiles"] = double(state.range(0));
    // What a tile costs beyond the shared pictures, the whole window included.
    state.counters["bytes_per_tile"] = canvas.bytesUsed() / double(state.range(0));
}
BENCHMARK(BM_PaintCanvas)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_Drop(benchmark::State &state)
{
    Canvas canvas(int(state.range(0)));
    Form1 *form = canvas.form();
    CanvasView *view = form->canvas();
    form->check1()->setChecked(false);
    int step = 0;
    int dropped = 0;
    for (auto _ : state) {
        // A tile seized at one place and released at another; the events go
        // straight to the canvas, so no paint is counted here.
        const QPoint from(400 + (step * 37) % 1400, 100 + (step * 53) % 900);
        const QPoint to(400 + (step * 91) % 1400, 100 + (step * 29) % 900);
        ++step;
        QMouseEvent press(
            QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        const int before = form->store().orderCount();
        QCoreApplication::sendEvent(view, &press);
        QCoreApplication::sendEvent(view, &release);
        dropped += form->store().orderCount() != before || before == 1000;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["tiles"] = double(state.range(0));
    state.counters["dropped"] = double(dropped) / double(step);
}
BENCHMARK(BM_Drop)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_StartIntro(benchmark::State &state)
{
    benchsupport::ProgramFolder folder;
    for (auto _ : state) {
        Forms::showIntro();
        benchsupport::waitExposed(Forms::form4(), 5000);
        state.PauseTiming();
        Forms::unloadAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartIntro)->Unit(benchmark::kMillisecond);

void BM_OpenMain(benchmark::State &state)
{
    benchsupport::ProgramFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Forms::showIntro();
        benchsupport::waitExposed(Forms::form4(), 5000);
        state.ResumeTiming();
        emit Forms::form4()->shockwaveFlash1()->FSCommand(QString(), QString());
        benchsupport::waitExposed(Forms::form1(), 5000);
        benchsupport::waitExposed(Forms::form2(), 5000);
        state.PauseTiming();
        Forms::unloadAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMain)->Unit(benchmark::kMillisecond);

} // namespace

TELVORA_BENCHMARK_MAIN()
