/*
 * Hands the static classInfo of eight record classes to ClassRegistry, one call per class, so a
 * further record type that archives are to create by name needs its own include and its own
 * Register line here.
 */
#include "RecordClasses.h"

#include "outlines/BasicGeo.h"
#include "MaterialDatabase.h"
#include "outlines/MyPolygon.h"
#include "MyVoronoiCell.h"
#include "outlines/PointPoly.h"
#include "RenderData.h"
#include "TemplateDatabase.h"
#include "ToolDatabase.h"

void RegisterRecordClasses() {
    ClassRegistry::Register(&CBasicGeo::classInfo);
    ClassRegistry::Register(&CMyPolygon::classInfo);
    ClassRegistry::Register(&CPointPoly::classInfo);
    ClassRegistry::Register(&CToolDatabase::classInfo);
    ClassRegistry::Register(&CTemplateDatabase::classInfo);
    ClassRegistry::Register(&CMaterialDatabase::classInfo);
    ClassRegistry::Register(&CRenderData::classInfo);
    ClassRegistry::Register(&CMyVoronoiCell::classInfo);
}
