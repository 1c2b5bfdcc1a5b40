// A behaviour graph file (content/graphs/*.json): read, checked, and built into the
// controller a unit without overrides runs.

#include "units/graphs/BehaviourGraph.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    try {
        auto graph = Game::Graphs::BehaviourGraph::Parse(FuzzSupport::Text(data, size),
                                                         "graphs/fuzz.json", "fuzz");
        graph.Instantiate();
    } catch (const Engine::DataError&) {
    }
    return 0;
}
