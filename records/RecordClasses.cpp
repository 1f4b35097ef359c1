#include "RecordClasses.h"

#include "BasicGeo.h"
#include "MaterialDatabase.h"
#include "MyPolygon.h"
#include "MyVoronoiCell.h"
#include "PointPoly.h"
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
