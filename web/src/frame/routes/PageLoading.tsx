import { Skeleton, SkeletonBlocks } from '../components/Skeleton';

/** Shown for the moment a page's code is still on its way. */
export function PageLoading() {
  return (
    <div className="page-loading" aria-busy="true">
      <Skeleton width={180} height={24} />
      <Skeleton width={240} height={12} />
      <SkeletonBlocks count={3} />
    </div>
  );
}
