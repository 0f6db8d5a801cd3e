/*
 * Registers the window openers of each program area in turn: forms, projects, workspace, work
 * orders, timesheets and output.
 */
#include "app/windows.h"

#include "forms/formswindows.h"
#include "output/outputwindows.h"
#include "projects/projectswindows.h"
#include "timesheets/timesheetswindows.h"
#include "workorders/workorderswindows.h"
#include "workspace/workspacewindows.h"

void registerWindows() {
    registerFormsWindows();
    registerProjectsWindows();
    registerWorkspaceWindows();
    registerWorkordersWindows();
    registerTimesheetsWindows();
    registerOutputWindows();
}
