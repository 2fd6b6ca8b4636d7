// Free of Qt, yet asks for it.
#pragma once

#include <QString>
