// A display file that reaches up into the windows: the rooms check must refuse it.
#include "platform/ui/forms.h"
