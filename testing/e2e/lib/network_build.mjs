// A build of the program that accepts enrollment codes signed with a key made here, with
// the stand-in network client pair in its resources folder. The key pair stays in the build
// folder, which is never committed; later runs reuse it.
import { createPrivateKey, createPublicKey, generateKeyPairSync, sign } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { buildFolder, buildProgram, top } from './program_build.mjs';

const buildDir = buildFolder('e2e-network');
const keyFile = join(buildDir, 'enroll-test-key', 'secret.pem');

export const gateway = 'mesh.test.invalid';
export const preauthPrefix = 'mvtest-key-';

function secretKey() {
  if (!existsSync(keyFile)) {
    mkdirSync(dirname(keyFile), { recursive: true });
    const { privateKey } = generateKeyPairSync('ed25519');
    writeFileSync(keyFile, privateKey.export({ format: 'pem', type: 'pkcs8' }), { mode: 0o600 });
  }
  return createPrivateKey(readFileSync(keyFile));
}

// The 32 bytes of the public key in standard base64, as the build takes it.
function publicKeyBase64(key) {
  const { x } = createPublicKey(key).export({ format: 'jwk' });
  return Buffer.from(x, 'base64url').toString('base64');
}

// A link with `fields` over a payload the build accepts: the signature covers the payload
// part's characters as they stand in the code.
export function enrollmentCode(fields = {}) {
  const payload = {
    v: 1,
    login_server: `https://${gateway}`,
    authkey: `${preauthPrefix}e2e`,
    ...fields,
  };
  const part = Buffer.from(JSON.stringify(payload)).toString('base64url');
  const signature = sign(null, Buffer.from(part, 'ascii'), secretKey()).toString('base64url');
  return `morvessa://enroll/${part}.${signature}`;
}

// Configures and builds when needed; answers the installation folder with the stand-ins in
// its resources folder.
export function networkBuild() {
  buildProgram(
    buildDir,
    {
      MORVESSA_TESTS: 'ON',
      MORVESSA_ENROLL_KEY: publicKeyBase64(secretKey()),
      MORVESSA_NET_GATEWAY: gateway,
      MORVESSA_PREAUTH_PREFIX: preauthPrefix,
      MORVESSA_WEB_DIST: join(top, 'web', 'dist'),
    },
    ['morvessa', 'standins'],
  );
  const installDir = join(buildDir, 'morvessa');
  const resources = join(installDir, 'resources');
  for (const name of ['tailscale', 'tailscaled']) {
    copyFileSync(join(buildDir, 'testing', 'standins', name), join(resources, name));
  }
  return { program: join(installDir, 'morvessa'), resources };
}
