/*
 * Hands the text on, then replaces any countdown still running.
 */
#include "foundation/StatusHint.h"
#include <stddef.h>
#include "foundation/Services.h"

int StatusHintCountdown = -1;

void SetStatusHint(const char* text, int ticks)
{
    Services().setStatusHint(text);
    StatusHintCountdown = ticks;
}

