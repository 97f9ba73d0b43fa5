// The models the server offers: local ones run on the owner's machine, cloud
// ones belong to a configured provider and are named "<provider>::<model>".
import { MODELS } from './settings.mjs';

const LOCAL_NAMES = {
  'qwen2.5:14b': 'Qwen 2.5 · 14B',
  'qwen2.5:7b': 'Qwen 2.5 · 7B',
  'llama3.1:8b': 'Llama 3.1 · 8B',
  'gemma2:9b': 'Gemma 2 · 9B',
  'bge-m3': 'BGE-M3 (поиск)',
  'bge-reranker-v2-m3': 'BGE Reranker v2 (поиск)',
};

const CLOUD = [
  {
    name: 'openrouter::anthropic/claude-sonnet-4',
    display_name: 'Claude Sonnet 4',
    provider: 'openrouter',
  },
  { name: 'openrouter::openai/gpt-4.1-mini', display_name: 'GPT-4.1 mini', provider: 'openrouter' },
  { name: 'polza::deepseek/deepseek-chat', display_name: 'DeepSeek V3', provider: 'polza' },
];

export function modelList() {
  return [
    ...MODELS.map((name) => ({ name, display_name: LOCAL_NAMES[name] ?? name, provider: 'local' })),
    ...CLOUD,
  ];
}

// The provider of a model name: the listed one, else the part before "::".
export function providerOf(name) {
  const listed = modelList().find((m) => m.name === name);
  if (listed) return listed.provider;
  const at = String(name ?? '').indexOf('::');
  return at > 0 ? name.slice(0, at) : 'local';
}
