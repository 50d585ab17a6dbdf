/* A name of the consumer's own that is reserved: clang's -Weverything must
 * still report it after the header, whose silencing stops at its end. */
#include "textlib/text_routines.h"

int _consumer_reserved(void);
