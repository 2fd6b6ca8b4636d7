// May not reach up.
#pragma once

#include "oben/oben.h"
