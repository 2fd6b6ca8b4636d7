// May use the room below, but names a header by its own folder.
#pragma once

#include "nah.h"
#include "unten/roh.h"
