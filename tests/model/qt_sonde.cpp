// Built only by the test that proves the model cannot see Qt's headers.
#include "dezezorizari/dezezorizari.h"
#include <QtCore/QObject>
