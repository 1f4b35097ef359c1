#include "RecordClasses.h"

#include "BasicGeo.h"
#include "MyPolygon.h"
#include "PointPoly.h"
#include "ToolDatabase.h"

void RegisterRecordClasses() {
    ClassRegistry::Register(&CBasicGeo::classInfo);
    ClassRegistry::Register(&CMyPolygon::classInfo);
    ClassRegistry::Register(&CPointPoly::classInfo);
    ClassRegistry::Register(&CToolDatabase::classInfo);
}
