/*
 * Maps nine menu commands to an undo name and a function that writes fixed parameters into an undo
 * record. Each function sets only the fields it names, so the others keep what the record already
 * holds. FindQuickFilter searches this table by command id.
 */
#include "QuickFilters.h"

#include "ResourceTables.h"
#include "history/UndoRedoList.h"

const std::array<QuickFilter, 9>& QuickFilters() {
    using R = CUndoRedoList;
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // QuickFilter.
    static const std::array<QuickFilter, 9> filters = {{
        // The blur runs one pass: the pass count is the record's default 1.
        {res::ID_QUICK_BLUR, "ColorCBlur3X3Gaussian",
         [](R& r) {
             r.m_fParam1 = 0.0f;
             r.m_fParam2 = 0.5f;
         }},
        {res::ID_QUICK_SHARP, "ColorCSharpen3X3", [](R& r) { r.m_nParam3 = 1; }},
        {res::ID_QUICK_SPHERE, "DislocationSphere", [](R& r) { r.m_fParam1 = 1.0f; }},
        {res::ID_QUICK_SWIRL, "DislocationSwirl", [](R& r) { r.m_fParam1 = 0.025f; }},
        {res::ID_QUICK_MOIRE, "DislocationMoire", [](R& r) { r.m_nParam3 = 2; }},
        {res::ID_QUICK_WAVE, "DislocationWave", [](R& r) { r.m_nParam3 = 5; }},
        {res::ID_QUICK_BACKWARP, "DislocationBackWarp", [](R& r) { r.m_fParam1 = 10.0f; }},
        {res::ID_QUICK_EMBOSS, "ColorEmboss",
         [](R& r) {
             r.m_fParam1 = 128.0f;
             r.m_fParam2 = 30.0f;
             r.m_fParam3 = 150.0f;
         }},
        {res::ID_QUICK_EDGE_DETECTION, "ColorCEdgeDetection3X3", [](R& r) { r.m_nParam3 = 1; }},
    }};
    return filters;
}

// The result points into the static table, so it stays valid and must not be deleted.
const QuickFilter* FindQuickFilter(int command) {
    for (const QuickFilter& filter : QuickFilters())
        if (filter.command == command) return &filter;
    return nullptr;
}
