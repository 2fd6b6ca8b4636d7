#pragma once

#include "kreis/zwei.h"
