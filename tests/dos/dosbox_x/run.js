#!/usr/bin/env node
// Runs DOSBox-X (the npm package "emulators": DOSBox-X compiled to
// WebAssembly) headless under Node, the way dosbox_run.py runs DOSBox:
//
//   node run.js WORKDIR CONF MARKER TIMEOUT_S
//
// Every file under WORKDIR goes into the emulator's file system at the
// same relative path, CONF (a dosbox.conf, its paths relative to WORKDIR)
// is the configuration. The emulator does not end on "exit" in
// [autoexec], so the run waits until the file MARKER (relative to WORKDIR)
// appears, then copies every file of the emulator's file system back into
// WORKDIR and ends. Everything DOSBox-X prints goes to WORKDIR/dosbox-x.log.
//
// Exit status: 0 when the marker appeared, 1 when it did not within
// TIMEOUT_S seconds, 2 for bad arguments, 3 when the emulator crashed.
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
    process.stderr.write("usage: run.js WORKDIR CONF MARKER TIMEOUT_S\n");
    return 2;
  }
  const log = fs.createWriteStream(path.join(workdir, "dosbox-x.log"));
  const init = [fs.readFileSync(confPath, "utf8")];
  for (const name of filesUnder(workdir))
    if (path.resolve(workdir, name) !== path.resolve(confPath))
      init.push({path: name, contents: fs.readFileSync(path.join(workdir, name))});

  const ci = await emulators.dosboxXNode(init);
  let crash = null;
  ci.events().onStdout((text) => log.write(text + "\n"));
  ci.events().onMessage((type, ...args) => {
    log.write(`[${type}] ${args.join(" ")}\n`);
    if (type === "panic")
      crash = args.join(" ");
  });

  // fsReadFile of a file that is not there never answers: look in the
  // tree instead.
  const deadline = Date.now() + timeout * 1000;
  let files = [];
  while (Date.now() < deadline && crash === null) {
    files = treeFiles(await ci.fsTree());
    if (files.includes(marker))
      break;
    await sleep(50);
  }
  const done = files.includes(marker);
  if (done) {
    for (const name of files) {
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
    process.stderr.write(`DOSBox-X crashed: ${crash}\n`);
  await new Promise((resolve) => log.end(resolve));
  return done ? 0 : crash === null ? 1 : 3;
}

main().then((code) => process.exit(code), (error) => {
  process.stderr.write(`run.js: ${error.stack || error}\n`);
  process.exit(2);
});
