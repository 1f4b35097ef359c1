#include "QuickFilters.h"

#include "history/UndoRedoList.h"

const std::array<QuickFilter, 9>& QuickFilters() {
    using R = CUndoRedoList;
    static const std::array<QuickFilter, 9> filters = {{
        // The blur runs one pass: the pass count is the record's default 1.
        {32933, "ColorCBlur3X3Gaussian",
         [](R& r) {
             r.m_fParam1 = 0.0f;
             r.m_fParam2 = 0.5f;
         }},
        {32932, "ColorCSharpen3X3", [](R& r) { r.m_nParam3 = 1; }},
        {32936, "DislocationSphere", [](R& r) { r.m_fParam1 = 1.0f; }},
        {32937, "DislocationSwirl", [](R& r) { r.m_fParam1 = 0.025f; }},
        {32938, "DislocationMoire", [](R& r) { r.m_nParam3 = 2; }},
        {32934, "DislocationWave", [](R& r) { r.m_nParam3 = 5; }},
        {33035, "DislocationBackWarp", [](R& r) { r.m_fParam1 = 10.0f; }},
        {33032, "ColorEmboss",
         [](R& r) {
             r.m_fParam1 = 128.0f;
             r.m_fParam2 = 30.0f;
             r.m_fParam3 = 150.0f;
         }},
        {33033, "ColorCEdgeDetection3X3", [](R& r) { r.m_nParam3 = 1; }},
    }};
    return filters;
}

const QuickFilter* FindQuickFilter(int command) {
    for (const QuickFilter& filter : QuickFilters())
        if (filter.command == command) return &filter;
    return nullptr;
}
