#pragma once
// The shared lookup dialogs, created at load and kept until LibExit (the report lookup
// until unload).
#include "framework/pesquisaglobal.h"
#include "framework/pesquisaglobal2.h"
#include "framework/pesquisaglobal5.h"
#include "framework/pesquisaglobal5report.h"
