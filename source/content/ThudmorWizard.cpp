#include "content/ThudmorWizard.h"

ThudmorWizard::ThudmorWizard() { setName ("welcome screen"); }
