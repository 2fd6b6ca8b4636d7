// Built only by the test that proves the driver cannot see Qt's headers.
#include "treiber/treiber.h"
#include <QtCore/QObject>
