/*
 * Logs a rewarded-video impression on every activation, so reopening counts again.
 */
#include "game/cleaning/SpecialItemUI.h"
#include "game/services/AnalyticsEvents.h"

void SpecialItemUI::OnEnable() { AnalyticsEvents::LogRvImpression("specialItemSelect"); }
