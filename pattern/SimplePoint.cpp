/*
 * Defines the virtual destructor out of line, so including files need not.
 */
#include "SimplePoint.h"

CSimplePoint::~CSimplePoint() = default;
