// The emulated PC's drives for a run: the host folders of the drive table,
// the current drive and its current directory from the working directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/drives/drive_table.hpp"
#include "host/drives/host_drive.hpp"
#include "host/errors/outcome.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

// Adds a host drive for each entry (the default table when chosen is
// empty) and makes current the drive and directory holding workDir. A
// workDir that the drives cannot show (hidden, too deep, or on no drive of
// the default table) gets a drive of its own, rooted at itself; one outside
// the home on the root's file system, a drive rooted at its top folder. Fails
// when a given folder cannot be used.
Done SetUpDrives(emu::Pc &pc, const std::vector<DriveFolder> &chosen,
                 const std::string &workDir,
                 const HostDriveSettings &settings = {});

// The folders given with --drive that are no usable folder, as the
// command line's fault; looked at before the terminal is taken, each for a
// moment only (one that does not answer then is a drive not ready).
Done CheckGivenFolders(const std::vector<DriveFolder> &given);

// Replaces every host drive by a new one on the same folder with settings
// (dot-folders shown or not), which reads it afresh; each drive's current
// directory is kept as far as the new drive shows it.
void RereadDrives(emu::Pc &pc, const HostDriveSettings &settings);

// Destroys a drive taken out of the PC, unless a thread of it still waits
// on a file system that does not answer: then it is let go, never freed.
void RetireDrive(std::unique_ptr<emu::Drive> drive);

// The host folder of the current directory of the current drive.
std::string CurrentHostFolder(emu::Pc &pc);

// The host folder a DOS path ("X:\A\B") stands for; empty when its drive
// has no host folder behind it or the path names nothing there.
std::string HostFolderOf(emu::Pc &pc, const std::string &dosPath);

// The host drive at letter; nullptr when the drive is none or no host
// drive.
HostDrive *HostDriveAt(emu::Pc &pc, char letter);
// visit(letter, drive) for each host drive of the PC, A to Z.
void ForEachHostDrive(emu::Pc &pc,
                      const std::function<void(char, HostDrive &)> &visit);

} // namespace host
