#!/usr/bin/env node
// Runs DOSBox-X (the npm package "emulators": DOSBox-X compiled to
// WebAssembly) headless under Node, the way dosbox_run.py runs DOSBox:
//
//   node run.js WORKDIR CONF MARKER TIMEOUT_S
//
// Every file under WORKDIR goes into the emulator's file system at the
// same relative path, CONF (a dosbox.conf, its paths relative to WORKDIR)
// is the configuration. The emulator does not end on "exit" in
// [autoexec], so the session ends by printing the line MARKER (ECHO); once
// it shows on the emulator's console output, every file of the emulator's
// file system is copied back into WORKDIR and the run ends. Everything
// DOSBox-X prints goes to WORKDIR/dosbox-x.log.
//
// The emulator is not asked anything while the session runs, so the
// session's timing is its own.
//
// Exit status: 0 when the marker appeared, 1 when it did not within
// TIMEOUT_S seconds, 2 for bad arguments, 3 when the emulator failed.
"use strict";

const fs = require("fs");
const path = require("path");

require("emulators");
const emulators = globalThis.emulators;
emulators.pathPrefix =
    path.join(path.dirname(require.resolve("emulators")), path.sep);

function filesUnder(root, relative = "") {
  const found = [];
  for (const entry of fs.readdirSync(path.join(root, relative),
                                     {withFileTypes: true})) {
    const name = path.posix.join(relative, entry.name);
    if (entry.isDirectory())
      found.push(...filesUnder(root, name));
    else if (entry.isFile())
      found.push(name);
  }
  return found;
}

// The files of the emulator's tree (fsTree), as relative paths.
function treeFiles(node, prefix = "") {
  const found = [];
  for (const child of node.nodes || []) {
    const name = prefix ? `${prefix}/${child.name}` : child.name;
    if (child.nodes === null)
      found.push(name);
    else
      found.push(...treeFiles(child, name));
  }
  return found;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const [workdir, confPath, marker, timeoutText] = process.argv.slice(2);
  const timeout = Number(timeoutText);
  if (!workdir || !confPath || !marker || !(timeout > 0)) {
    fs.writeSync(2, "usage: run.js WORKDIR CONF MARKER TIMEOUT_S\n");
    return 2;
  }
  // Each file in a Uint8Array of its own: the emulator sends a view's whole
  // ArrayBuffer, and a small Buffer from readFileSync is a view into
  // Node's shared pool (the file would arrive with its neighbours' bytes).
  const init = [fs.readFileSync(confPath, "utf8")];
  for (const name of filesUnder(workdir))
    if (path.resolve(workdir, name) !== path.resolve(confPath))
      init.push({path: name,
                 contents: new Uint8Array(fs.readFileSync(path.join(workdir, name)))});
  // Written synchronously, so that it is whole when the emulator fails.
  const logFd = fs.openSync(path.join(workdir, "dosbox-x.log"), "w");
  const log = {write: (text) => fs.writeSync(logFd, text)};

  const ci = await emulators.dosboxXNode(init);
  let crash = null;
  let done = false;
  ci.events().onStdout((text) => {
    log.write(text + "\n");
    if (text.split(/\r?\n/).some((line) => line.trim() === marker))
      done = true;
  });
  ci.events().onMessage((type, ...args) => {
    log.write(`[${type}] ${args.join(" ")}\n`);
    if (type === "panic")
      crash = args.join(" ");
  });

  const deadline = Date.now() + timeout * 1000;
  while (!done && crash === null && Date.now() < deadline)
    await sleep(20);
  if (done) {
    for (const name of treeFiles(await ci.fsTree())) {
      if (name.startsWith(".jsdos/"))
        continue;
      const target = path.join(workdir, name);
      fs.mkdirSync(path.dirname(target), {recursive: true});
      fs.writeFileSync(target, await ci.fsReadFile(name));
    }
  }
  if (crash === null)
    await ci.exit();
  else
    fs.writeSync(2, `DOSBox-X crashed: ${crash}\n`);
  fs.closeSync(logFd);
  return done ? 0 : crash === null ? 1 : 3;
}

// Errors thrown inside the emulator's own callbacks arrive here; their
// message goes out in one synchronous write (an asynchronous one to a pipe
// may be cut short by the exit).
function fail(error) {
  fs.writeSync(2, `run.js: ${error && error.stack || error}\n`.slice(0, 4000));
  process.exit(3);
}
process.on("uncaughtException", fail);
process.on("unhandledRejection", fail);
main().then((code) => process.exit(code), fail);
