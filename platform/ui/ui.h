#pragma once
// Everything of the windows and controls layer.
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/format.h"
#include "platform/ui/menus.h"
#include "platform/ui/scripting.h"
#include "platform/ui/translation.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"
