#include "low/Low.h"

#include "engine/Log.h"
#include "high/High.h"
