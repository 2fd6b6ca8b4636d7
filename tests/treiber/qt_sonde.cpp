// Built only by the test that proves the driver cannot see Qt's headers.
#include "treiber.h"
#include <QtCore/QObject>
