// A build of the program whose packaged update configuration points at this machine only:
// one loopback endpoint on a port the tests serve, and a minisign key pair made here (the
// secret key stays in the build folder, which is never committed).
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

import { buildFolder, buildProgram } from './program_build.mjs';
import { freePort } from './webdriver.mjs';

const buildDir = buildFolder('e2e-updates');
const keyDir = join(buildDir, 'update-test-key');

function portIsFree(port) {
  return new Promise((resolve) => {
    const server = createServer();
    server.once('error', () => resolve(false));
    server.listen(port, '127.0.0.1', () => server.close(() => resolve(true)));
  });
}

// Configures and builds when needed; later runs reuse the key, and the port while it is free.
export async function updateBuild() {
  mkdirSync(keyDir, { recursive: true });
  const secretKey = join(keyDir, 'update.key');
  const publicKey = join(keyDir, 'update.pub');
  if (!existsSync(secretKey)) {
    execFileSync('minisign', ['-G', '-W', '-f', '-p', publicKey, '-s', secretKey], {
      stdio: 'ignore',
    });
  }
  const portFile = join(keyDir, 'port');
  let port = existsSync(portFile) ? Number(readFileSync(portFile, 'utf8')) : 0;
  if (!port || !(await portIsFree(port))) port = await freePort();
  writeFileSync(portFile, String(port));

  buildProgram(buildDir, {
    MORVESSA_TESTS: 'OFF',
    MORVESSA_UPDATE_PUBKEY: readFileSync(publicKey).toString('base64'),
    MORVESSA_UPDATE_ENDPOINTS: `http://127.0.0.1:${port}/client/latest.json`,
  });
  return { installDir: join(buildDir, 'morvessa'), secretKey, port };
}

// The text of minisign's signature file for `file`, in Base64 as a manifest carries it.
export function signFile(secretKey, file) {
  execFileSync(
    'minisign',
    ['-S', '-s', secretKey, '-m', file, '-x', `${file}.minisig`, '-t', 'e2e package'],
    {
      stdio: 'ignore',
    },
  );
  return readFileSync(`${file}.minisig`).toString('base64');
}

// Lays out, under `root`, a copy of the build to run (the update replaces it) and a signed
// 0.2.0 package of the build marked with "resources/update-marker.txt"; answers the copy's
// paths, the manifest to serve (with `fields` added) and the package's bytes.
export function stageUpdate(build, root, fields = {}) {
  const install = join(root, 'opt', 'morvessa');
  cpSync(build.installDir, install, { recursive: true, verbatimSymlinks: true });
  const staged = join(root, 'stage', 'morvessa');
  cpSync(build.installDir, staged, { recursive: true, verbatimSymlinks: true });
  writeFileSync(join(staged, 'resources', 'update-marker.txt'), '0.2.0');
  const packageFile = join(root, 'morvessa-0.2.0.tar.gz');
  execFileSync('tar', ['-czf', packageFile, '-C', join(root, 'stage'), 'morvessa']);
  const platform = `linux-${execFileSync('uname', ['-m'], { encoding: 'utf8' }).trim()}`;
  const manifest = {
    version: '0.2.0',
    ...fields,
    platforms: {
      [platform]: {
        signature: signFile(build.secretKey, packageFile),
        url: `http://127.0.0.1:${build.port}/packages/morvessa-0.2.0.tar.gz`,
      },
    },
  };
  return {
    install,
    executable: join(install, 'morvessa'),
    manifest,
    packageBytes: readFileSync(packageFile),
  };
}
