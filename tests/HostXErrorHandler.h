#pragma once

// Hosts keep X errors from ending the process, and so does the framework in a standalone program;
// in a plug-in it leaves them to Xlib's default handler, which exits. The tests stand in for the
// host: the framework's window queries can race with windows that have just gone away.
void installHostXErrorHandler();
