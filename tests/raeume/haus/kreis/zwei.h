#pragma once

#include "kreis/eins.h"
