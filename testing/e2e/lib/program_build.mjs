// Builds of the program with settings of a suite's own (keys made by the test, endpoints on
// this machine), each in its own folder under build/ so the ordinary build stays as it is.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

export function buildFolder(name) {
  return join(top, 'build', name);
}

// Configures (when the settings changed) and builds `targets` with the development preset.
export function buildProgram(folder, settings, targets = ['morvessa']) {
  const definitions = Object.entries(settings).map(([name, value]) => `-D${name}=${value}`);
  execFileSync('cmake', ['--preset', 'dev', '-B', folder, ...definitions], {
    cwd: top,
    stdio: 'ignore',
  });
  execFileSync('cmake', ['--build', folder, '--target', ...targets], { stdio: 'ignore' });
}
