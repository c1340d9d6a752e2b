-- Friends may read each other's photo ("<lower-case id>/avatar.jpg" in the
-- avatars bucket); the folder name is checked to be an id before it is used.
create policy "avatars friends read" on storage.objects for select to authenticated
  using (bucket_id = 'avatars'
         and case when (storage.foldername(name))[1] ~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$'
                  then public.are_friends((select auth.uid()), ((storage.foldername(name))[1])::uuid)
                  else false end);
