/*
 * Defines the process's one settings record, zero and empty until filled.
 */
#include "settings/host_settings.h"

HostSettingsRecord HostSettings;
