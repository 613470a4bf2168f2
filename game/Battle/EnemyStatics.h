#pragma once
// Clears the static state of the enemies, the run store, the floating texts and the quest
// reports, so that tests start clean.
void ResetEnemyStatics();
