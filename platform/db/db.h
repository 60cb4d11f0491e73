#pragma once
// The whole database layer.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/registry.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "platform/db/types.h"
#include "platform/db/updatesql.h"
