// The public C++ API of the Corvane library without a toolkit.
#pragma once

#include "corvane/Control.h"
#include "corvane/Value.h"
#include "corvane/Version.h"
