// Times the frame step and one burst reset at full-screen sizes, on the
// offscreen platform at 96 dpi. Run by hand, pinned to one core:
//
//   taskset -c 0 build/bench/skyblossom_bench
//
// Frames are timed in milliseconds, the reset in microseconds; each "_median"
// line is the median over the repetitions of the mean time per frame (or per
// reset). Options of Google Benchmark given on the command line win over the
// defaults set in main().

#include "qtburst.h"
#include "qtcostable.h"
#include "qtfireworks.h"
#include "qtrandom.h"
#include "qtsintable.h"

#include <QApplication>
#include <QImage>
#include <QResizeEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int s_iDpi = 96;
constexpr unsigned int s_uiSeed = 1;
// Every burst has reset at least once by then, so that the ages are spread
// as in a show that has been running for a while.
constexpr int s_iWarmUpFrames = 100;

// The frame step as the frame timer runs it, without the timer: the event
// loop never runs here, so the widget's own timer never fires.
class QtBenchFireworks : public QtFireworks
{
public:
    using QtFireworks::drawFrame;
};

// A hidden widget only notes a resize and delivers the event when it is
// shown; deliver it now, as a visible widget would get it.
void resizeFrame(QtBenchFireworks *_pFireworks, int _iWidth, int _iHeight)
{
    const QSize sizeOld = _pFireworks->size();
    _pFireworks->resize(_iWidth, _iHeight);
    QResizeEvent event(_pFireworks->size(), sizeOld);
    QCoreApplication::sendEvent(_pFireworks, &event);
}

// Checks the frame as the bursts see it, taken from one frame step.
bool frameIsAsAsked(QtBenchFireworks *_pFireworks, int _iWidth, int _iHeight, QString *_pWhy)
{
    QImage *pFrame = nullptr;
    const QMetaObject::Connection connection = QObject::connect(
        _pFireworks, &QtWidget::drawEvent, [&pFrame](QImage *_pImage) { pFrame = _pImage; });
    _pFireworks->drawFrame();
    QObject::disconnect(connection);

    if (!pFrame) {
        *_pWhy = QStringLiteral("no drawEvent");
        return false;
    }
    *_pWhy = QStringLiteral("frame %1 x %2 at %3 x %4 dpi")
                 .arg(pFrame->width())
                 .arg(pFrame->height())
                 .arg(pFrame->logicalDpiX())
                 .arg(pFrame->logicalDpiY());
    return pFrame->width() == _iWidth && pFrame->height() == _iHeight
           && pFrame->logicalDpiX() == s_iDpi && pFrame->logicalDpiY() == s_iDpi;
}

void frameStep(benchmark::State &_rState)
{
    const int iBursts = int(_rState.range(0));
    const int iWidth = int(_rState.range(1));
    const int iHeight = int(_rState.range(2));

    QtBenchFireworks fireworks;
    resizeFrame(&fireworks, iWidth, iHeight);
    // After construction, which seeds with the time of day.
    QtRandom::seed(s_uiSeed);
    fireworks.setFireworkCount(iBursts);

    QString sWhy;
    if (!frameIsAsAsked(&fireworks, iWidth, iHeight, &sWhy)) {
        _rState.SkipWithError(qPrintable(sWhy));
        return;
    }
    for (int i = 1; i < s_iWarmUpFrames; ++i)
        fireworks.drawFrame();

    for (auto _ : _rState)
        fireworks.drawFrame();
}

void burstReset(benchmark::State &_rState)
{
    QImage image(1920, 1080, QImage::Format_ARGB32);
    if (image.logicalDpiX() != s_iDpi || image.logicalDpiY() != s_iDpi) {
        _rState.SkipWithError("frame not at 96 dpi");
        return;
    }
    QtCosTable cos;
    QtSinTable sin;
    QtRandom::seed(s_uiSeed);
    QtBurst burst(&image, &cos, &sin);

    for (auto _ : _rState)
        burst.reset();
}

}

BENCHMARK(frameStep)
    ->ArgNames({"bursts", "width", "height"})
    ->Args({25, 1920, 1080})
    ->Args({100, 1920, 1080})
    ->Args({25, 3840, 2160})
    ->Args({100, 3840, 2160})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(burstReset)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A new frame takes its dots per inch from the application; the offscreen
    // screen alone would give 100.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);

    {
        QtBenchFireworks fireworks;
        resizeFrame(&fireworks, 1920, 1080);
        QString sWhy;
        const bool bOk = frameIsAsAsked(&fireworks, 1920, 1080, &sWhy);
        std::printf("platform %s, %s\n", qPrintable(QGuiApplication::platformName()),
                    qPrintable(sWhy));
        if (!bOk) {
            std::fprintf(stderr, "expected a frame of 1920 x 1080 at %d dpi\n", s_iDpi);
            return 1;
        }
    }

    std::vector<char *> vArgs = {argv[0], const_cast<char *>("--benchmark_repetitions=15"),
                                 const_cast<char *>("--benchmark_display_aggregates_only=true")};
    vArgs.insert(vArgs.end(), argv + 1, argv + argc);
    int iArgs = int(vArgs.size());
    benchmark::Initialize(&iArgs, vArgs.data());
    if (benchmark::ReportUnrecognizedArguments(iArgs, vArgs.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
