// Filling the "Objects" bar from scenes of 10,000, 30,000 and 100,000
// objects (every third one hidden, so the highlights fall into many runs),
// beside a bare list widget given the same names in one call and the same
// highlights in one selection.  After the runs: the fill beside the bare
// list at each size, and the time per object of each size beside the time
// per object at 10,000 (1.0 for a fill that grows linearly; the ratio of the
// sizes for one that grows with their square).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelection>
#include <QListWidget>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "ratio_reporter.h"
#include "scenelist/logic/objects_bar.h"
#include "steady_runs.h"

namespace {

constexpr int kSizes[] = {10000, 30000, 100000};

bool HiddenAt(int i) { return i % 3 == 2; }

const tObjectSet& Scene(int count) {
    static std::map<int, std::unique_ptr<tObjectSet>> scenes;
    std::unique_ptr<tObjectSet>& set = scenes[count];
    if (!set) {
        set = std::make_unique<tObjectSet>();
        for (int i = 0; i < count; ++i) {
            tObject o(("Part" + std::to_string(i)).c_str());
            if (HiddenAt(i)) o.Hide();
            set->AddObjectMove(std::move(o));
        }
    }
    return *set;
}

void BM_BareList(benchmark::State& state) {
    const int count = int(state.range(0));
    const tObjectSet& set = Scene(count);
    QWidget frame;
    QListWidget list(&frame);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    for (auto _ : state) {
        list.clear();
        QStringList names;
        names.reserve(count);
        for (int i = 0; i < count; ++i) names.append(QString::fromUtf8(set.objects[i].name));
        list.addItems(names);
        QItemSelection shown;
        for (int i = 0; i < count; i += 3)
            shown.append(
                QItemSelectionRange(list.model()->index(i, 0), list.model()->index(std::min(i + 1, count - 1), 0)));
        list.selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
        benchmark::DoNotOptimize(list.count());
    }
}

void BM_ObjectsBarRefill(benchmark::State& state) {
    const int count = int(state.range(0));
    tObjectSet& set = const_cast<tObjectSet&>(Scene(count));
    QWidget frame;
    scenelist::CObjectsBar bar(&frame);
    CurrentState.params.objectSet = &set;
    for (auto _ : state) {
        bar.Refill();
        benchmark::DoNotOptimize(bar.List()->count());
    }
    if (bar.List()->count() != count || !bar.List()->item(0)->isSelected() || bar.List()->item(2)->isSelected())
        state.SkipWithError("the bar does not list the scene");
    CurrentState.params.objectSet = nullptr;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
}

BENCHMARK(BM_BareList)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectsBarRefill)->Apply(Sizes)->Unit(benchmark::kMillisecond);

std::string Name(const char* bench, int n) { return std::string(bench) + "/" + std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchsteady::Initialize(argc, argv);  // before Qt takes the argument list
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    for (int n : kSizes) {
        const auto fill = s.find(Name("BM_ObjectsBarRefill", n)), bare = s.find(Name("BM_BareList", n));
        if (fill != s.end() && bare != s.end() && bare->second > 0)
            std::printf("refill of %6d objects %8.2f x the bare list%s\n", n, fill->second / bare->second,
                        reporter.Note(fill->first, bare->first).c_str());
    }
    const auto first = s.find(Name("BM_ObjectsBarRefill", kSizes[0]));
    for (int n : kSizes) {
        const auto fill = s.find(Name("BM_ObjectsBarRefill", n));
        if (first != s.end() && fill != s.end() && first->second > 0)
            std::printf("refill time per object at %6d objects %8.2f x the time per object at %d%s\n", n,
                        (fill->second / n) / (first->second / kSizes[0]), kSizes[0], RatioReporter::LoadNote().c_str());
    }
    benchmark::Shutdown();
    return 0;
}
