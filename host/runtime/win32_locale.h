// The user's locale as the form runtime's lenient numbers read it: the one
// reader of its decimal separator, for the settings file's numbers and the
// text of the dialog's repeat box.
#pragma once

// The first character of the user's decimal separator (LOCALE_SDECIMAL of
// LOCALE_USER_DEFAULT), or '.' when the locale gives none.
char LocaleDecimalSeparator();
