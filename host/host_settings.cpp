/*
 * Defines the one settings record that the music code reads directly.
 */
#include "host_settings.h"

HostSettingsRecord HostSettings;
