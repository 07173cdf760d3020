// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SIGTERM, SIGINT and SIGHUP end the event loop normally, so what is pending gets saved.
void quitOnTerminationSignals();
